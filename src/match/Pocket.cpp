#include "match/Pocket.h"

// A pocket is data for the balls that fall into it; the roll itself is the ball's.
