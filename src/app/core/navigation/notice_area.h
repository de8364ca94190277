#pragma once

#include <QColor>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct NoticeAction
{
    QString label;
    std::function<void()> onPressed;
};

// A short message at the bottom of the window.
struct Notice
{
    QString text{};
    std::optional<QColor> backgroundColor{};  // none: the theme's default
    std::optional<QColor> textColor{};
    std::chrono::milliseconds duration = std::chrono::seconds(4);
    bool floating = false;
    bool bold = false;
    std::optional<qreal> cornerRadius{};
    std::optional<NoticeAction> action{};
};

class NoticeArea
{
public:
    virtual ~NoticeArea();
    virtual void show(Notice notice) = 0;
    virtual void hideCurrent() = 0;
};
