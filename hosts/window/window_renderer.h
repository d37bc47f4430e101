#pragma once
// How the window host draws: into the window's own pixels, or through one
// of SDL's renderers.
namespace machine::window {

// Without a GPU (no DRM render node), a renderer would draw on the CPU: Mesa's
// OpenGL, or SDL's software renderer, which stretches a texture into the
// window's pixels and sends the whole window to the display at each present.
// The host then scales into the window's pixels itself and sends only the
// rows that changed, and starts without loading a renderer. True in that
// case, unless SDL_RENDER_DRIVER in the environment asks for a renderer; then
// it also tells SDL to keep the window's pixels in plain memory. Call before
// SDL_Init.
bool ChooseWindowSurface();

}  // namespace machine::window
