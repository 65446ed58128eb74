// Placeholder until the position record lands.
