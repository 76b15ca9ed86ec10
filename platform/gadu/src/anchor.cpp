// Library anchor: keeps the target linkable while it grows.
