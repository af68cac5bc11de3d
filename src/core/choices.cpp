#include "choices.h"
