/*
 * Sums per-frame rates in update(), turns them into a text and a colour in the FPS() routine, and
 * draws both in OnGUI(). accum and frames link the first two: update() adds to them and the
 * routine clears them after each measurement. Measuring does not depend on drawing, which needs a
 * client registered with the debug interface.
 */
#include "game/startup/ShowFPS.h"

#include <imgui.h>

#include <algorithm>

#include "engine/core/number_text.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/debug_gui.h"

namespace mw {

// Thresholds are tested from the top: 30 gives green, 29.9 red, and exactly 10 falls through to
// yellow.
Color ShowFPS::colorFor(double fps) {
  if (fps >= 30) return Color(0, 1, 0, 1);
  if (fps > 10) return Color(1, 0, 0, 1);
  return Color(1, 0.92f, 0.016f, 1);  // yellow; a reading that is not a number lands here too
}

void ShowFPS::followDebugRuns() {
  // guiClient_ doubles as the "registered" flag, 0 meaning none, so calling this every frame adds
  // or removes the client only when the state changes.
  if (ui::DebugGui::shown() && !guiClient_) {
    Ref<ShowFPS> self = this;
    guiClient_ = world().sys<ui::DebugGui>().addClient([self] {
      if (ShowFPS* m = self.get()) m->OnGUI();
    });
  } else if (!ui::DebugGui::shown() && guiClient_) {
    onDisable();
  }
}

void ShowFPS::onEnable() { followDebugRuns(); }

void ShowFPS::onDisable() {
  if (!guiClient_) return;
  if (auto* g = world().sysIfAny<ui::DebugGui>()) g->removeClient(guiClient_);
  guiClient_ = 0;
}

void ShowFPS::start() { startRoutine(this, FPS()); }

void ShowFPS::update() {
  followDebugRuns();  // the grown-ups' switch turns debug runs on and off mid-scene
  const Time& t = world().time();
  // A frame that took no time (a paused game) has no frame rate to add.
  if (!(t.deltaTime > 0)) return;
  // The time scale cancels the scaling in deltaTime: at half speed a real 0.02 s frame has a
  // deltaTime of 0.01, and 0.5 / 0.01 still gives 50.
  accum += t.timeScale / t.deltaTime;
  ++frames;
}

Routine ShowFPS::FPS() {
  for (;;) {
    // This is the mean of the per-frame rates, not frames over elapsed time: frames of 0.01 s and
    // 0.04 s give (100 + 25) / 2 = 62.5, not 2 / 0.05 = 40.
    double fps = double(accum) / double(frames);  // 0 / 0 before any frame: not a number
    if (frames > 0) ++measured_;
    sFPS = fixedText(fps, std::clamp(nbDecimal, 0, 10));
    color = colorFor(fps);
    accum = 0;
    frames = 0;
    co_await WaitSeconds{frequency};
  }
}

void ShowFPS::OnGUI() {
  if (!styleMade_) {
    style = LabelStyle{};
    styleMade_ = true;
  }
  const Color c = updateColor ? color : Color(1, 1, 1, 1);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r * style.textColor.r, c.g * style.textColor.g,
                                               c.b * style.textColor.b, c.a * style.textColor.a));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  // The rectangle is the window's own once shown (the drag moves it); a rectangle set
  // from outside since then puts the window there.
  if (startRect != shownRect_) {
    // shownRect_ starts at -1 throughout, so the first draw places the window too.
    ImGui::SetNextWindowPos(ImVec2(startRect.x, startRect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(startRect.z, startRect.w), ImGuiCond_Always);
  }
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing;
  if (!allowDrag) flags |= ImGuiWindowFlags_NoMove;
  ImGui::Begin("##0", nullptr, flags);
  // The scale must be set before CalcTextSize, or the centring would use the wrong text size.
  ImGui::SetWindowFontScale(float(style.fontSize) / ui::DebugGui::kFontPixels);
  const std::string label = sFPS + " FPS";
  ImVec2 size = ImGui::CalcTextSize(label.c_str());
  ImVec2 area = ImGui::GetWindowSize();
  ImGui::SetCursorPos(style.centred ? ImVec2((area.x - size.x) * 0.5f, (area.y - size.y) * 0.5f) : ImVec2(0, 0));
  ImGui::TextUnformatted(label.c_str());
  ImVec2 pos = ImGui::GetWindowPos();
  // Reading the position back after a drag keeps the next frame from taking the move for an
  // outside change.
  startRect = Vec4(pos.x, pos.y, area.x, area.y);
  shownRect_ = startRect;
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
}

void ShowFPS::describe(Describer& d) {
  d.field("startRect", startRect).field("updateColor", updateColor).field("allowDrag", allowDrag);
  d.field("frequency", frequency).field("nbDecimal", nbDecimal).field("sFPS", sFPS);
  d.readOnly("accum", [this] { return Json(accum); }).readOnly("frames", [this] { return Json(frames); });
  d.readOnly("color", [this] { return detail::toJson(color); });
  d.readOnly("measurements", [this] { return Json(measured_); });
  d.readOnly("shown", [this] { return Json(guiClient_ != 0); });
}

}  // namespace mw
