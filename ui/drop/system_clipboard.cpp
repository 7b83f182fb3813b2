/*
 * Copies the clipboard's current contents into the plain ClipboardContent that ChoosePaste judges.
 */
#include "ui/drop/system_clipboard.h"

#include "ui/platform/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace xol::ui {

ClipboardContent ReadSystemClipboard() {
    ClipboardContent content;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No MIME data gives empty content, which ChoosePaste turns into Nothing.
    if (!data) return content;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) content.localFiles.push_back(FromQ(url.toLocalFile()));
    content.text = FromQ(data->text());
    content.hasImage = data->hasImage();
    return content;
}

} // namespace xol::ui
