#include "app_main.h"

#include "app_root.h"

#include <QQuickView>

namespace app_main {

void main(QQuickView& view, PlatformServices& services, QObject& owner)
{
    auto* root = new AppRoot(services, &owner);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(root)}});
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
}

} // namespace app_main
