#pragma once

// The shop with its tabs shown one after another, a second each (for screenshots).
void BuildShopPreviewScene();
