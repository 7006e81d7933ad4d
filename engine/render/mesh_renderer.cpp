// MeshRenderer is header-only; this unit keeps the one-pair-per-class layout.
#include "engine/render/mesh_renderer.h"
