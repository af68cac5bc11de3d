#include "file_names.h"
