#include "main_window.h"

#include "engine_view_controller.h"
#include "host_identity.h"
#include "register_plugins.h"

#include <QResizeEvent>

MainWindow::MainWindow()
{
    const auto& ui = MainInterface::get();
    setTitle(ui.windowTitle);
    setGeometry(ui.frame);
}

MainWindow::~MainWindow()
{
    // Tear down the view's content before the app state it binds to.
    setSource(QUrl());
    controller_.reset();
}

void MainWindow::awakeFromNib()
{
    controller_ = std::make_unique<EngineViewController>();  // 1
    const QRect frame = geometry();                            // 2
    controller_->installInto(*this);                           // 3
    setGeometry(frame);                                        // 4
    setMinimumSize(minimumFrameSize);                          // 5
    registerPlugins(controller_->registry());                  // 6
    controller_->run();                                        // 7
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QQuickView::resizeEvent(event);
    const QSize bounded = event->size().expandedTo(minimumSize());
    if (bounded != event->size())
        resize(bounded);
}
