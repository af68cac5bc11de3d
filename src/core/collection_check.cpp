#include "collection_check.h"
