#pragma once
// The technique ids are shared by every layer: they live with the core.
#include "technique/TechniqueId.h"
