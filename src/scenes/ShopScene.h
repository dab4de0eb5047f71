#pragma once

// The "Shop" scene: cues, table designs and the coin store, each on its own tab.
void BuildShopScene();
