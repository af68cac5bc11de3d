#include "collection_grid.h"
