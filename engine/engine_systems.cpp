/*
 * Delegates the wiring to CanvasRenderer and keeps no state of its own.
 */
#include "engine/engine_systems.h"

#include "engine/ui/canvas_renderer.h"

namespace engine {

void EngineSystems::Install() { CanvasRenderer::InstallRendererPasses(); }

}  // namespace engine
