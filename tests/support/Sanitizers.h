#pragma once
// Whether the tests are built with AddressSanitizer, whose reserved address space and quarantine
// of freed memory make memory limits and peaks meaningless.
#if defined(__SANITIZE_ADDRESS__)
#define MV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MV_ADDRESS_SANITIZER 1
#endif
#endif
