#include "tutorial_type.h"

using namespace Qt::StringLiterals;

namespace tutorial_type {

namespace {
struct Kind
{
    TutorialType type;
    const char16_t* name;
    const char16_t* extension;
};
// The one table of kinds: every path and key comes from here.
constexpr std::array<Kind, 2> kinds{{
    {TutorialType::Video, u"video", u"mp4"},
    {TutorialType::Pdf, u"pdf", u"pdf"},
}};

const Kind& kindOf(TutorialType type)
{
    return type == TutorialType::Video ? kinds[0] : kinds[1];
}
} // namespace

QString name(TutorialType type)
{
    return QString::fromUtf16(kindOf(type).name);
}

QString extension(TutorialType type)
{
    return QString::fromUtf16(kindOf(type).extension);
}

} // namespace tutorial_type
