#pragma once
// The regression designs of the front end: a variable on others (multiple
// regression) or on the powers of one other (a polynomial), with or
// without an intercept, fitted exactly on every digit of the file.
namespace kov {
struct Session;
namespace anova {
struct DesignFile;

void runMultipleRegression(Session& session, const DesignFile& file);
void runPolynomialRegression(Session& session, const DesignFile& file);

}  // namespace anova
}  // namespace kov
