#include "knowledge_base.h"
