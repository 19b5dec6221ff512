#include "engine/base/Ref.h"
