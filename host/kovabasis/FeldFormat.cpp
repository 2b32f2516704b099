/*
 * Holds a format's code character together with an extra word that starts at 0 and travels along
 * in copies.
 */
#include "host/interface/FeldFormat.h"

FeldFormat::FeldFormat(const char& code) : code(code), zusatz(0) {}
FeldFormat::FeldFormat(const FeldFormat& other) = default;
FeldFormat& FeldFormat::operator=(const FeldFormat& other) = default;
FeldFormat::~FeldFormat() = default;

char FeldFormat::getCode() const { return code; }
std::uint32_t FeldFormat::getZusatz() const { return zusatz; }
