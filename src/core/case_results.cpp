#include "case_results.h"
