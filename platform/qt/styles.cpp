/*
 * Puts a proxy over the desktop's style that builds a standard icon at its first request and then
 * hands it out from a map. The installer looks beneath any proxies for the plain style's name and
 * builds the new one on that.
 */
#include "platform/qt/styles.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

namespace tavo {

CachedIconStyle::CachedIconStyle(const QString& baseName) : QProxyStyle(QStyleFactory::create(baseName)) {}

QIcon CachedIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // An option may ask for a state of its own: such icons are made as asked.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Direction belongs to the key because a style may mirror an icon for right-to-left text.
    const auto key = std::make_pair(static_cast<int>(icon),
                                    static_cast<int>(widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()));
    if (const auto it = icons_.find(key); it != icons_.end())
        return it->second;
    return icons_.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first->second;
}

void useCachedIconStyle()
{
    // The class has no Q_OBJECT macro, so this test needs dynamic_cast.
    if (!dynamic_cast<CachedIconStyle*>(QApplication::style()))
        QApplication::setStyle(new CachedIconStyle(baseStyleName(QApplication::style())));
}

QString baseStyleName(const QStyle* style)
{
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

} // namespace tavo
