#include "match/PoolUtils.h"

// Shuffle is a template and lives in the header.
