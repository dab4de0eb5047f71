#pragma once

// The shop with its tabs shown one after another, a second each, then the coin store with the
// store's confirmation of a purchase (for screenshots).
void BuildShopPreviewScene();
