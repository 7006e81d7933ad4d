#include "engine/ui/debug_gui.h"

#include <imgui.h>

#include <cfloat>
#include <cstring>

#include "engine/core/input.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "platform/files.h"

namespace mw::ui {

namespace {

bool& shownFlag() {
  static bool on = false;
  return on;
}

Color unpack(ImU32 c) {
  return Color(float((c >> IM_COL32_R_SHIFT) & 0xff) / 255.f, float((c >> IM_COL32_G_SHIFT) & 0xff) / 255.f,
               float((c >> IM_COL32_B_SHIFT) & 0xff) / 255.f, float((c >> IM_COL32_A_SHIFT) & 0xff) / 255.f);
}

// Current for the calls that follow, and back to what was current before when it goes.
struct UseContext {
  ImGuiContext* before;
  explicit UseContext(ImGuiContext* c) : before(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~UseContext() { ImGui::SetCurrentContext(before); }
};

}  // namespace

void DebugGui::setShown(bool on) { shownFlag() = on; }
bool DebugGui::shown() { return shownFlag(); }

DebugGui::DebugGui(World& w) : world_(w) {
  ImGuiContext* before = ImGui::GetCurrentContext();
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no files of its own
  io.LogFilename = nullptr;
  io.BackendPlatformName = "mugwrinkle";
  io.BackendRendererName = "mugwrinkle-ui";
  io.ConfigFlags |= ImGuiConfigFlags_IsTouchScreen | ImGuiConfigFlags_NoMouseCursorChange;
  io.ConfigWindowsMoveFromTitleBarOnly = false;  // a window is dragged by any point of it
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 6;
  ImFontConfig cfg;
  cfg.OversampleH = cfg.OversampleV = 1;
  const char* path = Font::fallbackPath();
  if (!files::isFile(path) || !io.Fonts->AddFontFromFileTTF(path, kFontPixels, &cfg)) {
    cfg.SizePixels = kFontPixels;
    io.Fonts->AddFontDefault(&cfg);
  }
  unsigned char* pixels = nullptr;
  int aw = 0, ah = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &aw, &ah);
  atlas_ = Texture::createCoverage(aw, ah);
  atlas_->name = "DebugGuiFont";
  std::memcpy(atlas_->coverage().data(), pixels, size_t(aw) * size_t(ah));
  atlas_->markDirty();
  io.Fonts->SetTexID(static_cast<ImTextureID>(atlas_.get()));
  io.Fonts->ClearTexData();  // the texture holds it now
  ImGui::SetCurrentContext(before);
  // Drawn with the screen's interface overlay, over every canvas.
  w.sys<UiSystem>().hookRenderer();
}

DebugGui::~DebugGui() {
  if (ctx_) ImGui::DestroyContext(ctx_);
}

int DebugGui::addClient(std::function<void()> onGui) {
  clients_.emplace_back(nextClient_, std::move(onGui));
  return nextClient_++;
}

void DebugGui::removeClient(int id) {
  std::erase_if(clients_, [id](const auto& c) { return c.first == id; });
}

void DebugGui::frame(Input& in, float dt, int screenW, int screenH) {
  list_.batches.clear();
  wants_ = false;
  if (clients_.empty() || screenW <= 0 || screenH <= 0) {
    finger_ = -1;
    return;
  }
  UseContext use(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(screenW), float(screenH));
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;

  // The interface's mouse is the first finger that goes down while it follows none.
  const Touch* t = nullptr;
  for (const Touch& x : in.allTouches())
    if (x.id == finger_) t = &x;
  if (!t) {
    finger_ = -1;
    for (const Touch& x : in.allTouches())
      if (x.phase == TouchPhase::Began) {
        t = &x;
        finger_ = x.id;
        break;
      }
  }
  const bool lifted = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  if (t) io.MousePos = ImVec2(t->position.x, float(screenH) - t->position.y);  // ImGui counts y down
  else io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);  // a touch screen has no hover
  io.MouseDown[0] = t && !lifted;

  ImGui::NewFrame();
  // A finger that went down on a window (or is held since) belongs to the interface.
  wants_ = t && io.WantCaptureMouse;
  if (t && (in.withheld(t->id) || (wants_ && t->phase == TouchPhase::Began))) in.withhold(t->id);
  for (auto& [id, fn] : std::vector(clients_)) fn();
  ImGui::Render();
  if (lifted) finger_ = -1;

  // Our own renderer under it: its triangles as interface batches in screen pixels
  // with the origin at the bottom left. Windows are drawn whole (no clip rectangles).
  const ImDrawData* dd = ImGui::GetDrawData();
  list_.size = Vec2(float(screenW), float(screenH));
  list_.wholeScreen = true;
  std::vector<UiVertex> verts;
  std::vector<uint32_t> idx;
  for (int n = 0; dd && n < dd->CmdListsCount; ++n) {
    const ImDrawList* cl = dd->CmdLists[n];
    for (const ImDrawCmd& cmd : cl->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      verts.clear();
      idx.clear();
      // Each command's vertices, renumbered from 0.
      std::vector<int> seen(size_t(cl->VtxBuffer.Size), -1);
      for (unsigned e = 0; e < cmd.ElemCount; ++e) {
        unsigned vi = cmd.VtxOffset + cl->IdxBuffer[int(cmd.IdxOffset + e)];
        if (vi >= seen.size()) continue;
        if (seen[vi] < 0) {
          const ImDrawVert& v = cl->VtxBuffer[int(vi)];
          seen[vi] = int(verts.size());
          verts.push_back(UiVertex{Vec2(v.pos.x, float(screenH) - v.pos.y), Vec2(v.uv.x, v.uv.y), unpack(v.col)});
        }
        idx.push_back(uint32_t(seen[vi]));
      }
      list_.add(verts, idx, static_cast<Texture*>(cmd.GetTexID()));
    }
  }
}

void DebugGui::draw() {
  if (list_.batches.empty()) return;
  if (Renderer* r = world_.sysIfAny<Renderer>()) r->drawInterface(list_);
}

}  // namespace mw::ui
