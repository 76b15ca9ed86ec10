// Test support anchor.
