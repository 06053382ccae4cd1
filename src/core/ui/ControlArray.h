#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// A row of like controls indexed from 1, made at load as copies of a hidden
// member 0: every member is created in member 0's container with the same
// settings; the caller places and shows it.
template <class T> class ControlArray
{
public:
    using Settings = std::function<void(T&)>;

    ControlArray(QWidget* container, Settings settings)
        : m_container(container), m_settings(std::move(settings))
    {
        m_members.push_back(make());
        m_members[0]->hide();
    }

    // Creates member `index` (members are loaded in index order).
    T* load(int index)
    {
        if (static_cast<int>(m_members.size()) <= index)
            m_members.resize(index + 1);
        m_members[index] = make();
        return m_members[index];
    }

    T* operator()(int index) const { return m_members.at(index); }
    int upperBound() const { return static_cast<int>(m_members.size()) - 1; }

private:
    T* make()
    {
        T* control = new T(m_container);
        if (m_settings)
            m_settings(*control);
        return control;
    }

    QWidget* m_container;
    Settings m_settings;
    std::vector<T*> m_members; // owned by the container
};
