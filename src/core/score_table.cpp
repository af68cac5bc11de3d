#include "score_table.h"
