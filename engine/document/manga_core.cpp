/*
 * Keeps the process-wide edit lock and the document properties that exist without layers, copying
 * them as plain values and emptying the stroke scratch images on request.
 */
#include "engine/document/manga_core.h"

namespace neet {
namespace {

// Touched on the user-interface thread only.
bool g_eventLocked = false;

}  // namespace

bool EventLocked() { return g_eventLocked; }

void SetEventLocked(bool locked) { g_eventLocked = locked; }

// With nested scopes the outer one finds the flag clear and holds it; the inner one gets m_held
// false, so its destructor leaves the flag set.
CEventLockScope::CEventLockScope() : m_held(!g_eventLocked) {
  if (m_held) g_eventLocked = true;
}

CEventLockScope::~CEventLockScope() {
  if (m_held) g_eventLocked = false;
}

// The base keeps the rulers too: vector objects reach them through it.
CMangaCore::CMangaCore(CMangaAlign* align, CMangaSystem* system) : CMangaDocumentBase(system), m_align(align) {
  SetAlign(align);
}

CMangaCore::~CMangaCore() = default;

void CMangaCore::Copy(const CMangaCore& source) {
  if (&source == this) return;
  m_edited = source.m_edited;
  m_title = source.m_title;
  m_comicGuide = source.m_comicGuide;
  m_createTime = source.m_createTime;
  m_revision = source.m_revision;
  // Only the numbers change here; CMangaEngine::CopyProp calls OnResize afterwards to fit the
  // buffers.
  SetCanvasSize(source.Width(), source.Height());
  SetDpi(source.Dpi());
  SetCanvasFrame(source.CanvasFrame());
  m_checkerBG = source.m_checkerBG;
  m_bgColor = source.m_bgColor;
}

void CMangaCore::ClearBrushTmp() {
  m_brushDensityA.Clear();
  m_brushDensityB.Clear();
  m_brushColorA.Clear();
  m_brushColorB.Clear();
  m_brushDensityC.Clear();
}

}  // namespace neet
