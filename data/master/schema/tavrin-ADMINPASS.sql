-- The administrator password that guards the administration menus: the
-- first row holds its stored form (a salted hash). Empty as shipped: the
-- first opening of the administrator window asks for a password.
CREATE TABLE ADMINPASS (
  ADMINPASS VARCHAR(255)
);
