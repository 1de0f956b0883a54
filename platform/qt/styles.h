#pragma once
// The program's widget style: the desktop's own, with its standard icons kept once made.
#include <QIcon>
#include <QProxyStyle>

#include <map>
#include <utility>

namespace tavo {

// A style that makes each standard icon once. The styles read the title-bar and toolbar icons
// from their image files whenever they are asked, and every child window asks for five when
// it is made.
class CachedIconStyle : public QProxyStyle {
public:
    // Over a new instance of the style named `baseName`.
    explicit CachedIconStyle(const QString& baseName);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable std::map<std::pair<int, int>, QIcon> icons_; // by icon and layout direction
};

// Makes the application's style a CachedIconStyle over the style in use; once is enough.
void useCachedIconStyle();
// The name of the style under any proxy styles ("fusion").
QString baseStyleName(const QStyle* style);

} // namespace tavo
