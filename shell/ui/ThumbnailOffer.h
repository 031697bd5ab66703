#pragma once
/// The design surface's thumbnail offer carried out: image area n, shrunk well below its
/// picture, is opened in the image optimizer at its size on the page, and the file the user
/// chose there ("Use new file on page.", "Add as lo-res image") goes into the area.

class QWidget;

namespace corvina::shell::ui {

struct Services;

void OfferThumbnailOptimizer(Services& services, QWidget* parent, int n);

}  // namespace corvina::shell::ui
