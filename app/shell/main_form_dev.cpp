// The developer items of the main window. The view header comes before any
// Qt header: it has a member named like Qt's "slots" keyword macro.
#include "engine/view/manga_view.h"
// Qt after this line.
#include <QAction>

#include "app/registry/document_window.h"
#include "app/shell/main_form.h"

void TMainForm::HelpDevViewItemClick() {
  HelpDevViewItem->setChecked(!HelpDevViewItem->isChecked());
  // Checked: the scroll caches are off.
  MangaSystem.scrollMargin = !HelpDevViewItem->isChecked();
  MangaSystem.scrollCache = !HelpDevViewItem->isChecked();
  if (DocumentWindow* child = AC()) child->FormResize();
}

void TMainForm::HelpDevSCItemClick() {
  if (neet::CMangaView* view = ActView()) view->sc.ClearScrollCache();
}
