#include "cricket/cameraview.h"
