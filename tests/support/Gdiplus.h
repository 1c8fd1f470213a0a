// GDI+ started for a test: for a scope (GdiplusSession), or for the whole test program as a
// GoogleTest environment (GdiplusEnvironment); its PNG encoder.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport {

class GdiplusSession {
public:
    GdiplusSession();
    ~GdiplusSession();
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

    bool Started() const { return m_started; }

private:
    ULONG_PTR m_token = 0;
    bool m_started = false;
};

// The class id of GDI+'s PNG encoder; false when GDI+ (started) has none.
bool PngEncoder(CLSID* clsid);

// Register with ::testing::AddGlobalTestEnvironment(new GdiplusEnvironment).
class GdiplusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_session = std::make_unique<GdiplusSession>(); }
    void TearDown() override { m_session.reset(); }

private:
    std::unique_ptr<GdiplusSession> m_session;
};

}  // namespace TestSupport
