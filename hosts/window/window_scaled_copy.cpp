/*
 * Brings the window up to date from the picture's texture, drawing either everything or just the
 * changed rows. Each copy compares the plan and the sizes with those remembered from the last one
 * to choose between the two. A linear plan sends the rows through the prescaled texture first; the
 * last step draws them into the plan's target rectangle. `valid_` is cleared before drawing and
 * set at the end, so a copy that gives up in between makes the next one whole.
 */
#include "hosts/window/window_scaled_copy.h"

#include <algorithm>
#include <numeric>

namespace machine::window {
namespace {

bool SamePlan(const scaling::ScalePlan& a, const scaling::ScalePlan& b) {
  return a.prescaleX == b.prescaleX && a.prescaleY == b.prescaleY && a.linear == b.linear &&
         a.target.x == b.target.x && a.target.y == b.target.y && a.target.w == b.target.w && a.target.h == b.target.h;
}

bool KeepsPixels(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The band of `sourceH` rows from..to (exclusive) grown to the nearest rows
// where source and target rows meet exactly, for a copy of sourceH rows onto
// targetH: copied alone, such a band comes out as in a copy of the whole.
void Aligned(int sourceH, int targetH, int& from, int& to, int& targetFrom, int& targetTo) {
  // With 400 source rows onto 600, g is 200 and the tiles are 2 and 3 rows: band 3..4 grows to
  // 2..4 and lands on target rows 3..6. Heights without a common divisor make one tile of the
  // whole picture.
  const int g = std::gcd(sourceH, targetH);
  const int sourceTile = sourceH / g, targetTile = targetH / g;
  from = from / sourceTile * sourceTile;
  to = std::min(sourceH, (to + sourceTile - 1) / sourceTile * sourceTile);
  targetFrom = from / sourceTile * targetTile;
  targetTo = to / sourceTile * targetTile;
}

}  // namespace

bool ScaledCopy::Copy(SDL_Renderer* renderer, SDL_Texture* picture, const scaling::ScalePlan& plan, int first,
                      int last) {
  int w, h, outW, outH;
  if (SDL_QueryTexture(picture, nullptr, nullptr, &w, &h) != 0) return false;
  SDL_GetRendererOutputSize(renderer, &outW, &outH);
  const bool whole = !valid_ || !SamePlan(plan, last_) || w != lastW_ || h != lastH_ || outW != lastOutW_ ||
                     outH != lastOutH_ || !KeepsPixels(renderer);
  valid_ = false;
  last_ = plan;
  lastW_ = w, lastH_ = h, lastOutW_ = outW, lastOutH_ = outH;
  first = std::max(first, 0);
  last = std::min(last, h - 1);
  if (!whole && first > last) return valid_ = true;

  SDL_Texture* source = picture;
  int sourceH = h, from = whole ? 0 : first, to = whole ? h : last + 1;  // rows of `source`
  if (plan.linear) {
    const int pw = w * plan.prescaleX, ph = h * plan.prescaleY;
    const bool fresh = !prescaled_ || prescaledW_ != pw || prescaledH_ != ph;
    // A new texture holds no rows yet, so a band alone would leave the rest undefined. The nested
    // call copies the whole and cannot come back here.
    if (fresh && !whole) return Copy(renderer, picture, plan, 0, h - 1);  // valid_ is false now
    if (fresh) {
      prescaled_.reset();
      prescaled_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, pw, ph));
      if (!prescaled_) return false;
      SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
      prescaledW_ = pw;
      prescaledH_ = ph;
    }
    if (SDL_SetRenderTarget(renderer, prescaled_.get()) != 0) return false;
    const SDL_Rect rows{0, from, w, to - from};
    const SDL_Rect scaled{0, from * plan.prescaleY, pw, (to - from) * plan.prescaleY};
    SDL_RenderCopy(renderer, picture, &rows, &scaled);
    SDL_SetRenderTarget(renderer, nullptr);
    source = prescaled_.get();
    sourceH = ph;
    // From here the band counts rows of the prescaled texture, as `sourceH` does: with prescaleY
    // 3, rows 10..12 become 30..36.
    from *= plan.prescaleY;
    to *= plan.prescaleY;
  }
  const auto sourceW = plan.linear ? w * plan.prescaleX : w;
  if (whole) {
    // Blackens what lies outside the target rectangle; a band copy relies on those borders still
    // being there.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect target{plan.target.x, plan.target.y, plan.target.w, plan.target.h};
    if (SDL_RenderCopy(renderer, source, nullptr, &target) != 0) return false;
  } else {
    int targetFrom, targetTo;
    Aligned(sourceH, plan.target.h, from, to, targetFrom, targetTo);
    const SDL_Rect rows{0, from, sourceW, to - from};
    const SDL_Rect target{plan.target.x, plan.target.y + targetFrom, plan.target.w, targetTo - targetFrom};
    if (SDL_RenderCopy(renderer, source, &rows, &target) != 0) return false;
  }
  valid_ = true;
  return true;
}

}  // namespace machine::window
