#pragma once
// Which of SDL's renderers the window host asks for.
namespace machine::window {

// Without a GPU (no DRM render node), Mesa runs OpenGL on the CPU: SDL's own
// software renderer presents a frame in about half the time and starts four
// times faster, since SDL then neither loads Mesa nor probes OpenGL for the
// window surface. Sets SDL's hints for that case; SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION in the environment still win. Call before
// SDL_Init.
void PreferSoftwareRendererWithoutGpu();

}  // namespace machine::window
