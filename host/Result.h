#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace velaro {

// Why something could not be done, as the text the user is shown.
struct Failure {
    QString text;
};

// A value or the failure that prevented it. Host failures travel as values: a command answers
// with an error text and the host keeps running.
template <typename T> class [[nodiscard]] Result {
public:
    Result() : m_state(std::in_place_index<0>) {}
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_state.index() == 0; }
    const T& value() const { return std::get<0>(m_state); }
    const Failure& failure() const { return std::get<1>(m_state); }
    const QString& error() const { return failure().text; }

private:
    std::variant<T, Failure> m_state;
};

// Success or the reason of a failure, with no value.
using Status = Result<std::monostate>;

} // namespace velaro
