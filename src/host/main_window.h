#pragma once

#include <QQuickView>

#include <memory>

class EngineViewController;

// The main window: hosts the engine's view of the app.
class MainWindow : public QQuickView
{
    Q_OBJECT
public:
    MainWindow();
    ~MainWindow() override;

    // Installs the engine's view, keeps the interface's frame, sets the
    // minimum size, registers the native plugins, then starts the app.
    void awakeFromNib();

    EngineViewController* viewController() const { return controller_.get(); }

    static constexpr QSize minimumFrameSize{800, 600};

protected:
    // Where no window manager enforces the minimum size, the window does.
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<EngineViewController> controller_;
};
