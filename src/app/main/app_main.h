#pragma once

class PlatformServices;
class QObject;
class QQuickView;

namespace app_main {

// The entry function the host runs once its window exists and its native
// plugins are registered: builds the app's state, owned by `owner`, and shows
// the root view in `view`.
void main(QQuickView& view, PlatformServices& services, QObject& owner);

} // namespace app_main
