#pragma once

#include <QString>

// The system share sheet for plain text. Where the desktop has none, the text
// goes to the clipboard and the caller tells the user so.
class ShareService
{
public:
    enum class Outcome { Shared, CopiedToClipboard, Unavailable };

    virtual ~ShareService();
    virtual Outcome shareText(const QString& text, const QString& subject = {}) = 0;

    // What a caller shows when the text went to the clipboard instead.
    static QString copiedNotice();
};

class Clipboard
{
public:
    virtual ~Clipboard();
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};
