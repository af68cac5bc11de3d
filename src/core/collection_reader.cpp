#include "collection_reader.h"
