#include "ui/TStrings.h"
int TStrings::Count() const {
    return 0;
}
std::string TStrings::operator[](int) const {
    return {};
}
void TStrings::Set(int, const std::string&) {}
int TStrings::Add(const std::string&) {
    return -1;
}
void TStrings::Insert(int, const std::string&) {}
void TStrings::Delete(int) {}
void TStrings::Clear() {}
void TStrings::Assign(const std::vector<std::string>&) {}
std::vector<std::string> TStrings::ToVector() const {
    return {};
}
int TStrings::IndexOf(const std::string&) const {
    return -1;
}
void TStrings::BeginUpdate() {}
void TStrings::EndUpdate() {}
