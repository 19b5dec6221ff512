#pragma once

// Every action in one include, for code that builds many kinds.
#include "engine/actions/Action.h"
#include "engine/actions/ActionAppearance.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionSpline.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/Ease.h"
#include "engine/actions/OrbitCamera.h"
