#pragma once

#include <QObject>
#include <QPointer>

#include <type_traits>

// Reaches one object of the root view from code outside any page (the root
// navigator, the root notice area). The root view attaches the object when it
// is built and detaches it (attach(nullptr)) before it goes; until then the
// key yields nothing.
template <typename T>
class GlobalKey
{
public:
    T* currentState() const
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            return target_.data();
        else
            return target_;
    }

    void attach(T* target) { target_ = target; }

private:
    std::conditional_t<std::is_base_of_v<QObject, T>, QPointer<T>, T*> target_ = nullptr;
};
