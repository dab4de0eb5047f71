#pragma once

// "EditProfile": the player's name and a carousel of avatars.
void BuildEditProfileScene();
