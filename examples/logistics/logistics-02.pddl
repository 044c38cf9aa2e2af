; Two packages cross between two cities in opposite directions.
(define (problem logistics-02)
  (:domain logistics)
  (:objects pkg1 pkg2 - package
            truck1 truck2 - truck
            plane1 - airplane
            port1 port2 - airport
            office1 office2 - location
            city1 city2 - city)
  (:init (in-city port1 city1) (in-city office1 city1)
         (in-city port2 city2) (in-city office2 city2)
         (at truck1 office1) (at truck2 port2)
         (at plane1 port2)
         (at pkg1 office1)
         (at pkg2 office2))
  (:goal (and (at pkg1 office2)
              (at pkg2 office1))))
