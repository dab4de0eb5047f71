/*
 * Shows four picture lists and steps one of them per button, all through one shared index. A step
 * is given only its own list and image, so the other three images are not redrawn by it, and their
 * next step goes on from the index as it was left.
 */
#include "cricket/newsliderscript.h"

#include "cricket/CricketScenes.h"

namespace cricket {

void newsliderscript::OnStart() {
  index = 0;
  ShowPicture(UpperImage, index, UpperImagetypeimage);
  ShowPicture(LowerImage, index, LowerImagetypeimage);
  ShowPicture(WorldCupUpperImage, index, WorldCupUpperImagetypeimage);
  ShowPicture(WorldCupLowerImage, index, WorldCupLowerImagetypeimage);
}

void newsliderscript::UpperRight() { StepCarousel(UpperImage, index, +1, UpperImagetypeimage); }
void newsliderscript::UpperLeft() { StepCarousel(UpperImage, index, -1, UpperImagetypeimage); }
void newsliderscript::LowerNext() { StepCarousel(LowerImage, index, +1, LowerImagetypeimage); }
// LowerRight steps back; LowerNext is the one that steps forward.
void newsliderscript::LowerRight() { StepCarousel(LowerImage, index, -1, LowerImagetypeimage); }
void newsliderscript::WorldCupUpperRight() {
  StepCarousel(WorldCupUpperImage, index, +1, WorldCupUpperImagetypeimage);
}
void newsliderscript::WorldCupUpperLeft() {
  StepCarousel(WorldCupUpperImage, index, -1, WorldCupUpperImagetypeimage);
}
void newsliderscript::WordCupLowerNext() {
  StepCarousel(WorldCupLowerImage, index, +1, WorldCupLowerImagetypeimage);
}
void newsliderscript::WordlCupLowerRight() {
  StepCarousel(WorldCupLowerImage, index, -1, WorldCupLowerImagetypeimage);
}

void newsliderscript::shifttostadium() { CricketScenes::Load(1); }

}  // namespace cricket
