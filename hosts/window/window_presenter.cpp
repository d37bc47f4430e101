/*
 * Scales the PC's picture to the window's pixel size in memory and hands the result to SDL, either
 * through the window surface or through a renderer's texture. Both ways keep their output from
 * call to call, so that a call need write only the rows that changed. The scaler answers with the
 * output rows it wrote, from first up to but not including end, and only those are converted, sent
 * or uploaded. A new or resized target holds no earlier picture, so it turns the call into a whole
 * redraw.
 */
#include "hosts/window/window_presenter.h"

#include <vector>

#include "hosts/picture_scaler.h"
#include "hosts/window/sdl_handles.h"

namespace machine::window {
namespace {

// The window's own pixels (SDL's window surface). Where they are laid out as
// the picture (0x00RRGGBB in 32 bits) the scaler writes into them; otherwise
// into a copy of the window's size, converted row by row.
class SurfacePresenter final : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  bool Present(const uint32_t* picture, int w, int h, int first, int last, scaling::ScaleMode mode,
               bool whole) override {
    // SDL owns this surface and replaces it when the window is resized, so it is fetched on every
    // call and not freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    // The address alone does not prove that the surface is the same: a new one may lie where the
    // old one was, so the size is compared too.
    if (surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_) whole = true;
    surface_ = surface, surfaceW_ = surface->w, surfaceH_ = surface->h;
    const uint32_t format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    uint32_t* pixels = static_cast<uint32_t*>(surface->pixels);
    // SDL counts the pitch in bytes, the scaler in pixels: 2560 bytes are 640 pixels of 32 bits.
    // For other layouts the copy's own pitch replaces this value.
    int pitch = surface->pitch / 4;
    if (!direct) {
      // Only the pixel count matters here. From 800x600 to 600x800 the buffer stays, and the whole
      // redraw set above replaces its old contents.
      if (copy_.size() != size_t(surface->w) * size_t(surface->h)) copy_.assign(size_t(surface->w) * surface->h, 0);
      pixels = copy_.data();
      pitch = surface->w;
    }
    const scaling::ScalePlan plan = scaling::PlanScale(mode, w, h, surface->w, surface->h);
    const scaling::PictureScaler::Rows rows =
        scaler_.Scale(plan, picture, w, h, w, first, last, pixels, surface->w, surface->h, pitch, whole);
    // Both pointers start at the first changed row, each by its own pitch: for rows 100 to 149 of
    // an 800 pixel wide window the source begins 80000 pixels in and 50 rows are converted.
    if (!direct && rows.first < rows.end)
      SDL_ConvertPixels(surface->w, rows.end - rows.first, SDL_PIXELFORMAT_RGB888,
                        copy_.data() + size_t(rows.first) * surface->w, surface->w * 4, format,
                        static_cast<uint8_t*>(surface->pixels) + size_t(rows.first) * surface->pitch,
                        surface->pitch);
    // SDL must not be asked to show a surface that is still locked.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // No rows written counts as success, and the display is sent nothing.
    if (rows.first >= rows.end) return true;
    const SDL_Rect changed{0, rows.first, surface->w, rows.end - rows.first};
    return SDL_UpdateWindowSurfaceRects(window_, &changed, 1) == 0;
  }

  void OutputSize(int& w, int& h) override { SDL_GetWindowSizeInPixels(window_, &w, &h); }

  std::string Name() override { return "window surface"; }

 private:
  // Not owned. The host destroys its presenter before the window.
  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  int surfaceW_ = 0, surfaceH_ = 0;
  scaling::PictureScaler scaler_;
  std::vector<uint32_t> copy_;
};

// A renderer (with a GPU): the scaled picture in a streaming texture of the
// window's size, its changed rows uploaded, copied into the window unscaled.
class RendererPresenter final : public WindowPresenter {
 public:
  explicit RendererPresenter(RendererHandle renderer) : renderer_(std::move(renderer)) {}

  bool Present(const uint32_t* picture, int w, int h, int first, int last, scaling::ScaleMode mode,
               bool whole) override {
    int outW, outH;
    OutputSize(outW, outH);
    if (outW <= 0 || outH <= 0) return false;
    // The old texture goes before the new one is made. If SDL refuses, texture_ stays empty and
    // the next call tries again.
    if (!texture_ || outW != textureW_ || outH != textureH_) {
      texture_.reset();
      texture_.reset(
          SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, outW, outH));
      if (!texture_) return false;
      textureW_ = outW, textureH_ = outH;
      screen_.assign(size_t(outW) * outH, 0);
      whole = true;
    }
    const scaling::ScalePlan plan = scaling::PlanScale(mode, w, h, outW, outH);
    const scaling::PictureScaler::Rows rows =
        scaler_.Scale(plan, picture, w, h, w, first, last, screen_.data(), outW, outH, outW, whole);
    if (rows.first < rows.end) {
      const SDL_Rect changed{0, rows.first, outW, rows.end - rows.first};
      if (SDL_UpdateTexture(texture_.get(), &changed, screen_.data() + size_t(rows.first) * outW, outW * 4) != 0)
        return false;
    }
    // The texture is drawn in full even when no row changed, because SDL does not promise that the
    // back buffer keeps its contents after a present.
    if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(renderer_.get());
    return true;
  }

  void OutputSize(int& w, int& h) override { SDL_GetRendererOutputSize(renderer_.get(), &w, &h); }

  std::string Name() override {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "renderer";
  }

 private:
  // Declared before the texture so that it is destroyed after it: a texture must not outlive its
  // renderer.
  RendererHandle renderer_;
  TextureHandle texture_;
  int textureW_ = 0, textureH_ = 0;
  // The last scaled picture, with rows packed at the window's width; the scaler updates it in
  // place and uploads read from it.
  std::vector<uint32_t> screen_;
  scaling::PictureScaler scaler_;
};

}  // namespace

// A refused window surface is not an error yet, as a renderer is tried next: first whichever
// driver SDL picks, then the software one. The error is set only when both fail. The window must
// outlive the presenter.
std::unique_ptr<WindowPresenter> WindowPresenter::Make(SDL_Window* window, bool windowSurface, std::string& error) {
  if (windowSurface && SDL_GetWindowSurface(window) != nullptr) return std::make_unique<SurfacePresenter>(window);
  RendererHandle renderer(SDL_CreateRenderer(window, -1, 0));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<RendererPresenter>(std::move(renderer));
}

}  // namespace machine::window
