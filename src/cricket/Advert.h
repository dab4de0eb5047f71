#pragma once

namespace cricket {

/// The cricket game's advert break: the loaded interstitial (and the next one asked for), else a
/// ready video, else nothing.
void ShowAdvert();
/// Whether the advert break has an advert to show.
bool IsAdvertReady();

}  // namespace cricket
